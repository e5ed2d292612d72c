function RunScript()
	Wait("lucas_car", {delay = "10"})
	AddLastAction()
end
