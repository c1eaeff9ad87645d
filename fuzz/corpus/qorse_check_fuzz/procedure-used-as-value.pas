{ expect: ERROR 5:8 Incompatible types }
var
  S: string;
begin
  S := ShowMessage('x');
end.
