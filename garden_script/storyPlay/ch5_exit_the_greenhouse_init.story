function RunScript()
	StartDrama("reza", {id = "ch5_exit_the_greenhouse_init"})
	AddLastAction()
end
