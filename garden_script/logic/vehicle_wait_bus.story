function RunScript()
	Wait("bus", {delay = "10"})
	AddLastAction()
end
