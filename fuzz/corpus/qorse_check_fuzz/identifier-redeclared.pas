{ expect: ERROR 4:3 Identifier redeclared: 'Count' }
var
  Count: Integer;
  Count: string;
begin
end.
