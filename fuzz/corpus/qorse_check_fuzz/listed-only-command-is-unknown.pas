{ expect: ERROR 3:3 Undeclared identifier: 'DebugBreakpoint' }
begin
  DebugBreakpoint('here');
end.
