{ expect: ERROR 3:28 Incompatible types }
begin
  if MessageDlg('Reboot?', 'question', [mbYes, mbNo], 0) = mrYes then
    RebootWindows(true);
end.
