function RunScript()
	Wait("lucas", {delay = "6"})
	AddLastAction()
end
