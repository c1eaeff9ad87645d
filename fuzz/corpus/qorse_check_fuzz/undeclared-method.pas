{ expect: ERROR 6:5 Undeclared identifier: 'Addd' }
var
  L: TStringList;
begin
  L := TStringList.Create;
  L.Addd('x');
end.
