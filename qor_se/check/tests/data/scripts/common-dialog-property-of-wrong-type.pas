{ expect: ERROR 6:19 Incompatible types }
var
  Colors: TColorDialog;
begin
  Colors := TColorDialog.Create(nil);
  Colors.Color := 'red';
  Colors.Free;
end.
