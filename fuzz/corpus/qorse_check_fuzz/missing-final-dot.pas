{ expect: ERROR 5:1 '.' expected }
begin
  ClearQuarantine;
end
