{ expect: ERROR 6:1 'end' expected }
begin
  if true then begin
    ClearQuarantine;
  end;
