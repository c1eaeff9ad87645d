{ expect: ERROR 3:3 Left side cannot be assigned to }
begin
  GetQORDirectory := 'c:\qor\';
end.
