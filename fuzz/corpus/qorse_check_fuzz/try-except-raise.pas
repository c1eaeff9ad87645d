{ expect: OK }
var
  L: TStringList;
begin
  L := TStringList.Create;
  try
    try
      L.LoadFromFile('c:\list.txt');
      if L.Count = 0 then
        raise Exception.Create('empty list');
    except
      on E: Exception do
        AddToLog('Error: ' + E.Message);
    end;
    try
      L.Delete(0);
    except
      AddToLog('nothing to delete');
      raise;
    end;
  finally
    L.Free;
  end;
end.
