{ expect: OK }
var
  I: Integer;
begin
  for I := 1 to 10 do begin
    if I = 2 then Continue;
    if I = 8 then Break;
  end;
  while True do
    Break;
  repeat
    Continue;
  until True;
  Exit;
end.
