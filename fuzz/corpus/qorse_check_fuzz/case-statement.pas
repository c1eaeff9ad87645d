{ expect: OK }
var
  N: Integer;
  C: Char;
begin
  N := StrToIntDef(InputBox('Repair', 'Number of the repair', '6'), 0);
  case N of
    1, 2: ExecuteRepair(N);
    3..5: begin ExecuteRepair(N); ExecuteSysClean; end;
    6: ;
  else
    ShowMessage('Unknown repair ' + IntToStr(N));
    Exit;
  end;
  C := 'y';
  case C of
    'y', 'Y': RebootWindows(true);
    'n': ;
  end;
end.
