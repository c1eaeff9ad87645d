{ expect: ERROR 3:15 Incompatible types }
begin
  ShowMessage(42);
end.
