{ expect: ERROR 4:3 Undeclared identifier: 'ClearQuarantin' }
begin
  ClearQuarantine;
  ClearQuarantin;
end.
