{ expect: OK }
procedure Second(N: Integer); forward;

procedure First(N: Integer);
begin
  if N > 0 then Second(N - 1);
end;

procedure Second(N: Integer);
begin
  if N > 0 then First(N - 1);
end;

begin
  First(10);
end.
