{ expect: ERROR 4:11 Class types cannot be declared in a script }
{ oracle: skip - Free Pascal scripts may declare classes }
type
  TMine = class
  end;
begin
end.
