{ expect: OK }
var
  I, J: Integer;
  D: Double;
  B: Boolean;
begin
  I := $FF + 10 div 3 - 7 mod 2;
  J := (I shl 2) shr 1 xor $0F;
  D := 1.5e3 / 2 + I * 0.25 - 1E-2;
  B := not (I > J) and (D >= 0) or (J <> 5) xor (I <= -1);
  I := -I + +J;
  D := Sqrt(D) + Round(D) + Trunc(D);
  if B then
    ShowMessage(FloatToStr(D) + ' ' + IntToStr(I));
end.
