function RunScript()
	Wait("jasmine", {delay = "6"})
	AddLastAction()
end
