{ expect: OK }
var
  S: string;
  C: Char;
begin
  S := 'It''s a file: ' + '"x"' + #13#10 + 'next'#9'column';
  S := S + #$41 + '';
  C := 'a';
  C := S[1];
  C := #65;
  if (C = 'A') or (S[2] in ['a'..'z', '0'..'9']) then
    S := S + C;
  S := 'Путь: ' + 'c:\Мои документы\' + Chr(39) + 'x' + Chr(39);
  ShowMessage(S);
end.
