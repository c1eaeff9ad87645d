{ expect: OK }
program WithUnits;
uses Classes, SysUtils;
begin
  ShowMessage(AScriptName + ' ' + AFileName);
end.
