{ expect: ERROR 4:56 ';' not allowed before 'else' }
{ oracle: verdict - fpc reports the else, we report the semicolon to remove }
begin
  if FileExists('c:\x.exe') then DeleteFile('c:\x.exe');
  else ClearQuarantine;
end.
