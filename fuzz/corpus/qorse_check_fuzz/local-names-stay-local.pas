{ expect: ERROR 9:3 Undeclared identifier: 'Inner' }
procedure Outer;
  procedure Inner;
  begin
  end;
begin
end;
begin
  Inner;
end.
