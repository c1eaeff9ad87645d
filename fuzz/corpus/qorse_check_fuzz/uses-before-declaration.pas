{ expect: ERROR 3:3 Undeclared identifier: 'Later' }
begin
  Later;
end.
procedure Later; begin end;
