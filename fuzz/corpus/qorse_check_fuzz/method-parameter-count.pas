{ expect: ERROR 6:9 Not enough actual parameters }
var
  FS: TFileSearch;
begin
  FS := TFileSearch.Create(nil);
  if FS.FindFirst then
    FS.FindClose;
end.
