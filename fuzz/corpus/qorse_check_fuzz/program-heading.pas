{ expect: OK }
program Cleanup;
const
  Target = 'c:\windows\evil.exe';
begin
  if FileExists(Target) then
    QuarantineFile(Target, '');
end.
