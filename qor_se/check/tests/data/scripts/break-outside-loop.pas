{ expect: ERROR 4:5 BREAK or CONTINUE outside of loop }
begin
  if True then
    Break;
end.
