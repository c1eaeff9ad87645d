{ expect: ERROR 4:3 Unterminated comment }
{ oracle: verdict - fpc reports the end of the file, we report where the comment opens }
begin
  { ClearQuarantine;
end.
