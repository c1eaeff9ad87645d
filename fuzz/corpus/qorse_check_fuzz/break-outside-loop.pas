{ expect: ERROR 5:5 BREAK or CONTINUE outside of loop }
{ oracle: verdict - fpc names the statement around the break }
begin
  if True then
    Break;
end.
