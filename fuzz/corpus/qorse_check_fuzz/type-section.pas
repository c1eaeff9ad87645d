{ expect: OK }
type
  TKind = (kFile, kService, kKey);
  TEntry = record
    Kind: TKind;
    Name: string;
  end;
  TEntries = array[0..9] of TEntry;
  TNames = array of string;
var
  E: TEntries;
  N: TNames;
  K: TKind;
begin
  E[0].Kind := kService;
  E[0].Name := 'evilsvc';
  SetLength(N, 2);
  N[1] := E[0].Name;
  K := E[0].Kind;
  if K = kService then
    BC_DeleteSvc(N[1]);
  ShowMessage(IntToStr(High(N) - Low(N) + Length(N)));
end.
