{ expect: OK }
begin
  ClearQuarantine;
end.
Everything after the final end is ignored: ' { (* not even an unterminated string
