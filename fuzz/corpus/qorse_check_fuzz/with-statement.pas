{ expect: OK }
var
  L: TStringList;
begin
  L := TStringList.Create;
  with L do begin
    Add('one');
    Add('two');
    Sorted := True;
    ShowMessage(Text + IntToStr(Count));
  end;
  with TFileSearch.Create(nil) do begin
    if FindFirst('c:\*.*') then
      AddToLog(FileName);
    FindClose;
    Free;
  end;
  L.Free;
end.
