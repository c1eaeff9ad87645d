{ expect: ERROR 2:11 Unsatisfied forward declaration: 'Later' }
procedure Later; forward;
begin
  Later;
end.
