{ expect: ERROR 6:8 Incompatible types }
procedure Wait(Seconds: Integer);
begin
end;
begin
  Wait('10');
end.
