{ expect: OK }
var
  O: TObject;
begin
  O := TStringList.Create;
  if O is TStringList then
    (O as TStringList).Add('x');
  TStringList(O).Sorted := True;
  O.Free;
end.
