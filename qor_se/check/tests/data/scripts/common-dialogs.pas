{ expect: OK }
var
  Open: TOpenDialog;
  Save: TSaveDialog;
  Colors: TColorDialog;
  i: Integer;
begin
  Open := TOpenDialog.Create(nil);
  try
    Open.Title := 'Scripts to merge';
    Open.Filter := 'Scripts (*.pas)|*.pas|All files (*.*)|*.*';
    Open.FilterIndex := 1;
    Open.InitialDir := GetQORDirectory;
    Open.DefaultExt := 'pas';
    Open.Options := Open.Options + [ofAllowMultiSelect, ofFileMustExist];
    if Open.Execute then
      for i := 0 to Open.Files.Count - 1 do
        AddToLog(Open.Files[i]);
  finally
    Open.Free;
  end;
  Save := TSaveDialog.Create(nil);
  Save.FileName := 'merged.pas';
  if ofOverwritePrompt in Save.Options then
    ShowMessage('Will ask before overwriting');
  if Save.Execute then
    ShowMessage(Save.FileName);
  Save.Free;
  Colors := TColorDialog.Create(nil);
  Colors.Color := $FF00FF;
  if Colors.Execute then
    ShowMessage(IntToHex(Colors.Color, 6));
  Colors.Free;
end.
