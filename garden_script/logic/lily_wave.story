function RunScript()
	PlayAnimation("lily", {animation = "D_wave", loop = "0", skin = "default"})
	Wait("lily", {delay = "2"})
	AddLastAction()
end
