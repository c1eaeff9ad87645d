{ expect: OK }
const
  Prefix = 'c:\windows\';

procedure Kill(const AName: string; AQuarantine: Boolean = True; ADelay: Integer = 0);
var
  Path: string;

  function FullName(const N: string): string;
  begin
    FullName := Prefix + N;
  end;

  procedure Twice(var N: Integer);
  begin
    N := N * 2;
  end;

begin
  Path := FullName(AName);
  Twice(ADelay);
  if AQuarantine then
    QuarantineFile(Path, '');
  DeleteFile(Path);
end;

begin
  Kill('a.exe');
  Kill('b.exe', False);
  Kill('c.exe', True, 5);
end.
