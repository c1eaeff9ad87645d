{ expect: ERROR 2:39 Identifier redeclared: 'AName' }
procedure Kill(AName: string; AForce, AName: Boolean);
begin
end;
begin
end.
