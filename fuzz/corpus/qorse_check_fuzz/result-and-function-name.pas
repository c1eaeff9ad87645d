{ expect: OK }
function Twice(N: Integer): Integer;
begin
  Result := N * 2;
end;

function Half(N: Integer): Integer;
begin
  Half := N div 2;
  if N < 0 then Exit;
  Half := Half(N - 2) + 1;
end;

begin
  ShowMessage(IntToStr(Twice(2) + Half(10)));
end.
