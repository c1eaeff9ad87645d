{ expect: ERROR 3:6 Undeclared identifier: 'TFileSearcher' }
var
  F: TFileSearcher;
begin
end.
