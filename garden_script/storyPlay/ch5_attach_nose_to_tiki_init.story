function RunScript()
	StartDrama("reza", {id = "ch5_attach_nose_to_tiki_init"})
	AddLastAction()
end
