{ expect: OK }
var
  Count: Integer = 3;
  Name: string = 'evil.exe';
  Force: Boolean = True;
begin
  if Count > 0 then
    QuarantineFile('c:\' + Name, '');
  RebootWindows(Force);
end.
