function RunScript()
	Wait("george", {delay = "6"})
	AddLastAction()
end
