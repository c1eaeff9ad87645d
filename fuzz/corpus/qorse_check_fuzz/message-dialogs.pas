{ expect: OK }
var
  S: string;
begin
  S := 'c:\x.exe';
  if MessageDlg('Delete ' + S + '?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then
    DeleteFile(S);
  if InputQuery('Path', 'File to delete', S) then
    DeleteFile(S);
  ShowMessage(Format('%s at %s', [S, DateToStr(Now) + ' ' + TimeToStr(Time)]));
end.
