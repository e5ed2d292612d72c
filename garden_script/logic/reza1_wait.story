function RunScript()
	Wait("reza1", {delay = "6"})
	AddLastAction()
end
