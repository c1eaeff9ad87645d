{ expect: ERROR 3:17 Incompatible types }
begin
  RebootWindows('true');
end.
