{ expect: OK }
VAR i: INTEGER;
BEGIN
  FOR i := 1 TO 3 DO
    IF i MOD 2 = 0 THEN clearquarantine ELSE Bc_ImportAll;
  WHILE FALSE DO ;
  REPEAT i := i - 1 UNTIL i <= 0;
End.
