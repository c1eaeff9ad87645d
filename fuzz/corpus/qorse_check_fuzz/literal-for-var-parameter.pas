{ expect: ERROR 5:43 Variable required }
var
  S: string;
begin
  if InputQuery('Path', 'File to delete', 'c:\x.exe') then
    DeleteFile(S);
end.
