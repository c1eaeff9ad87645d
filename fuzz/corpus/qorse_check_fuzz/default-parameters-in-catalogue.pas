{ expect: OK }
begin
  DeleteService('evilsvc');
  DeleteService('othersvc', false);
end.
