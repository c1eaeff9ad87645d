{ expect: ERROR 3:11 Class types cannot be declared in a script }
type
  TMine = class
  end;
begin
end.
